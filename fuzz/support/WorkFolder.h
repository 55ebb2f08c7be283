// A private folder for a fuzz target whose code under test reads or writes
// files by names relative to the current folder. It is made once, at start,
// on a memory file system (TMPDIR when it is one, else /dev/shm, else TMPDIR
// or /tmp), entered for one input at a time and removed with all it holds
// when the process ends, however it ends. Between inputs the process is back
// in the caller's folder, where libFuzzer reads and writes the corpus paths
// it was given, and a crash, timeout or out-of-memory file goes to the
// caller's folder too: a relative (or no) -artifact_prefix or
// -exact_artifact_path is made absolute from there before libFuzzer reads
// its flags.
#pragma once

namespace fuzzsupport {

// From LLVMFuzzerInitialize, with its arguments, before anything else uses
// the current folder: makes the private folder "<base>/<stem>XXXXXX" and
// returns a descriptor of it open for reading, to make the target's own
// files in with openat (the caller closes it). Aborts when it cannot.
int openWorkFolder(int* argc, char*** argv, const char* stem);

// Enters the private folder for one input, and goes back to the caller's.
class InWorkFolder {
public:
    InWorkFolder();
    ~InWorkFolder();
    InWorkFolder(const InWorkFolder&) = delete;
    InWorkFolder& operator=(const InWorkFolder&) = delete;
};

} // namespace fuzzsupport
