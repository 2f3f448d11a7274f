# cmake -DGRAPH=recipe.lavfi -DOUT=out.wav|out.ogg [-DFFMPEG=ffmpeg] -P MakeSound.cmake
# Synthesises one sound from a filter graph of lavfi sources; .ogg is Vorbis,
# .wav 16-bit PCM. Lines of the recipe that start with "#" are comments.
if(NOT GRAPH OR NOT OUT)
  message(FATAL_ERROR "MakeSound.cmake needs -DGRAPH=... and -DOUT=...")
endif()
if(NOT FFMPEG)
  set(FFMPEG ffmpeg)
endif()
get_filename_component(ext "${OUT}" LAST_EXT)
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
if(ext STREQUAL ".ogg")
  set(codec -c:a libvorbis -q:a 4)
elseif(ext STREQUAL ".wav")
  set(codec -c:a pcm_s16le)
else()
  message(FATAL_ERROR "Sound ${GRAPH}: unknown output kind ${ext}")
endif()
set(part "${OUT}.part${ext}")
file(READ "${GRAPH}" graph)
string(REGEX REPLACE "(^|\n)[ \t]*#[^\n]*" "\\1" graph "${graph}")
set(graph_file "${OUT}.graph")
file(WRITE "${graph_file}" "${graph}")
execute_process(
  COMMAND "${FFMPEG}" -nostdin -hide_banner -loglevel error -y
          -f lavfi -graph_file "${graph_file}" -i none -ac 1 -ar 44100 ${codec} "${part}"
  RESULT_VARIABLE rc
  ERROR_VARIABLE err)
file(REMOVE "${graph_file}")
if(NOT rc EQUAL 0 OR NOT EXISTS "${part}")
  file(REMOVE "${part}")
  string(STRIP "${err}" err)
  message(FATAL_ERROR "Broken sound recipe ${GRAPH}: ${err}")
endif()
file(RENAME "${part}" "${OUT}")
