# cmake -DOUT=out.mp4 -DPICTURES="a.png;b.png;..." -DMUSIC=music.ogg [-DSECONDS=1.5] [-DFFMPEG=ffmpeg] -P MakeMovie.cmake
# Makes a short movie from pictures of the content, each shown SECONDS, over a
# piece of its music: MPEG-4 pictures (640 by 480, 25 a second) and AAC sound
# in an .mp4 that starts playing before it is all read.
if(NOT OUT OR NOT PICTURES OR NOT MUSIC)
  message(FATAL_ERROR "MakeMovie.cmake needs -DOUT=..., -DPICTURES=... and -DMUSIC=...")
endif()
if(NOT FFMPEG)
  set(FFMPEG ffmpeg)
endif()
if(NOT SECONDS)
  set(SECONDS 1.5)
endif()
get_filename_component(out_dir "${OUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
set(inputs)
set(chain "")
set(n 0)
foreach(picture ${PICTURES})
  list(APPEND inputs -framerate 25 -loop 1 -t ${SECONDS} -i "${picture}")
  string(APPEND chain "[${n}:v]scale=640:480:force_original_aspect_ratio=decrease,pad=640:480:(ow-iw)/2:(oh-ih)/2,setsar=1[p${n}];")
  math(EXPR n "${n} + 1")
endforeach()
set(joined "")
math(EXPR last "${n} - 1")
foreach(i RANGE ${last})
  string(APPEND joined "[p${i}]")
endforeach()
string(APPEND chain "${joined}concat=n=${n}:v=1:a=0,format=yuv420p[v]")
set(part "${OUT}.part.mp4")
execute_process(
  COMMAND "${FFMPEG}" -nostdin -hide_banner -loglevel error -y ${inputs} -i "${MUSIC}"
          -filter_complex "${chain}" -map "[v]" -map ${n}:a -shortest
          -c:v mpeg4 -q:v 4 -c:a aac -b:a 96k -movflags +faststart "${part}"
  RESULT_VARIABLE rc
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${part}")
  file(REMOVE "${part}")
  string(STRIP "${err}" err)
  message(FATAL_ERROR "The movie ${OUT} could not be made: ${err}")
endif()
file(RENAME "${part}" "${OUT}")
