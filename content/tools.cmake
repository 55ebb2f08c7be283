# Demo content tools: the generator programs (content/generators/make_*.cpp,
# sharing the other generator sources and the kelvaron_content writers) and
# the `run_folder` target that makes the whole run folder
# ${CMAKE_BINARY_DIR}/run from the project's own sources: level textures and
# their WAD3 archive, HUD and effect pictures with the font, meshes and
# skins, sounds, the six levels converted by Trevisk, the AI path files and
# kelvaron.ini.

set(KV_GEN_DIR ${CMAKE_CURRENT_SOURCE_DIR}/generators)
set(KV_RUN_DIR ${CMAKE_BINARY_DIR}/run)
set(KV_CONTENT_WORK ${CMAKE_BINARY_DIR}/content_work)

file(GLOB KV_GEN_SHARED CONFIGURE_DEPENDS ${KV_GEN_DIR}/*.cpp)
list(FILTER KV_GEN_SHARED EXCLUDE REGEX "/make_[^/]*\\.cpp$")
add_library(kelvaron_generators STATIC ${KV_GEN_SHARED})
target_include_directories(kelvaron_generators PUBLIC ${KV_GEN_DIR})
target_link_libraries(kelvaron_generators PUBLIC kelvaron_content PkgConfig::SDL2 PkgConfig::SDL2_TTF)

foreach(tool make_maps make_textures make_pictures make_models make_sounds)
  if(EXISTS ${KV_GEN_DIR}/${tool}.cpp)
    add_executable(${tool} ${KV_GEN_DIR}/${tool}.cpp)
    target_link_libraries(${tool} PRIVATE kelvaron_generators)
  endif()
endforeach()

# Rewrites the committed maps and AI path files from their layouts.
add_custom_target(demo_maps
  COMMAND make_maps ${CMAKE_CURRENT_SOURCE_DIR}/maps ${CMAKE_CURRENT_SOURCE_DIR}/ai
  COMMENT "Writing the demo maps and AI path files into the source tree")

find_file(KV_DEJAVU_SANS DejaVuSans.ttf
  PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/dejavu /usr/share/fonts/TTF
  NO_DEFAULT_PATH)
find_program(KV_ESPEAK espeak-ng)
if(NOT KV_ESPEAK)
  set(KV_ESPEAK "")
endif()

set(KV_DEMO_LEVELS optionmenu level1 Credits level2 level3 portal)
set(KV_DEMO_AI Level1.ai Level2.ai Level4.ai)
set(KV_WAD ${KV_CONTENT_WORK}/kelvaron.wad)

add_custom_command(OUTPUT ${KV_CONTENT_WORK}/textures.stamp
  COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_RUN_DIR}/gfx ${KV_CONTENT_WORK}
  COMMAND make_textures ${KV_RUN_DIR} ${KV_WAD}
  COMMAND ${CMAKE_COMMAND} -E touch ${KV_CONTENT_WORK}/textures.stamp
  DEPENDS make_textures
  COMMENT "Drawing the level textures and their WAD3 archive")
set(KV_RUN_STAMPS ${KV_CONTENT_WORK}/textures.stamp)

if(TARGET make_pictures)
  add_custom_command(OUTPUT ${KV_CONTENT_WORK}/pictures.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_RUN_DIR}/gfx ${KV_CONTENT_WORK}
    COMMAND make_pictures ${KV_RUN_DIR} ${KV_DEJAVU_SANS}
    COMMAND ${CMAKE_COMMAND} -E touch ${KV_CONTENT_WORK}/pictures.stamp
    DEPENDS make_pictures
    COMMENT "Drawing the HUD and effect pictures and the font")
  list(APPEND KV_RUN_STAMPS ${KV_CONTENT_WORK}/pictures.stamp)
endif()
if(TARGET make_models)
  add_custom_command(OUTPUT ${KV_CONTENT_WORK}/models.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_RUN_DIR}/models ${KV_CONTENT_WORK}
    COMMAND make_models ${KV_RUN_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${KV_CONTENT_WORK}/models.stamp
    DEPENDS make_models
    COMMENT "Building the meshes and skins")
  list(APPEND KV_RUN_STAMPS ${KV_CONTENT_WORK}/models.stamp)
endif()
if(TARGET make_sounds)
  add_custom_command(OUTPUT ${KV_CONTENT_WORK}/sounds.stamp
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_RUN_DIR}/sounds ${KV_CONTENT_WORK}/voice
    COMMAND make_sounds ${KV_RUN_DIR} ${KV_CONTENT_WORK}/voice ${KV_ESPEAK}
    COMMAND ${CMAKE_COMMAND} -E touch ${KV_CONTENT_WORK}/sounds.stamp
    DEPENDS make_sounds
    COMMENT "Making the sounds")
  list(APPEND KV_RUN_STAMPS ${KV_CONTENT_WORK}/sounds.stamp)
endif()

# The AI path files and the settings file (800 x 600, windowed).
set(KV_AI_OUTPUTS "")
foreach(ai ${KV_DEMO_AI})
  add_custom_command(OUTPUT ${KV_RUN_DIR}/levels/${ai}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_RUN_DIR}/levels
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/ai/${ai} ${KV_RUN_DIR}/levels/${ai}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/ai/${ai})
  list(APPEND KV_AI_OUTPUTS ${KV_RUN_DIR}/levels/${ai})
endforeach()
add_custom_command(OUTPUT ${KV_RUN_DIR}/kelvaron.ini
  COMMAND ${CMAKE_COMMAND} -DOUT=${KV_RUN_DIR}/kelvaron.ini -P ${KV_GEN_DIR}/write_settings.cmake
  DEPENDS ${KV_GEN_DIR}/write_settings.cmake)

# The levels: each map converted by Trevisk in a working folder of its own
# (the converter writes "test.cmf" and "Debug.txt" beside it and finds the
# map's WAD3 archive there).
set(KV_LEVEL_OUTPUTS "")
if(EXISTS ${CMAKE_SOURCE_DIR}/Trevisk/CMakeLists.txt)
  foreach(level ${KV_DEMO_LEVELS})
    add_custom_command(OUTPUT ${KV_RUN_DIR}/levels/${level}.dvk
      COMMAND ${CMAKE_COMMAND} -DTREVISK=$<TARGET_FILE:Trevisk>
              -DMAP=${CMAKE_CURRENT_SOURCE_DIR}/maps/${level}.map
              -DLEVEL=${KV_RUN_DIR}/levels/${level}.dvk -DWAD=${KV_WAD}
              -DWORK=${KV_CONTENT_WORK}/convert/${level}
              -P ${KV_GEN_DIR}/convert_map.cmake
      DEPENDS Trevisk ${CMAKE_CURRENT_SOURCE_DIR}/maps/${level}.map ${KV_CONTENT_WORK}/textures.stamp
              ${KV_GEN_DIR}/convert_map.cmake
      COMMENT "Converting ${level}.map")
    list(APPEND KV_LEVEL_OUTPUTS ${KV_RUN_DIR}/levels/${level}.dvk)
  endforeach()
endif()

add_custom_target(run_folder
  DEPENDS ${KV_RUN_STAMPS} ${KV_AI_OUTPUTS} ${KV_RUN_DIR}/kelvaron.ini ${KV_LEVEL_OUTPUTS})
