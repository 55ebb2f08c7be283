# Writes the demo run folder's settings file: resolution index 2 (800 x 600),
# colour flag 1, smoothing flag 1, depth flag 0, full-screen flag 0 (windowed).
file(WRITE ${OUT} "2 1 1 0 0\n")
