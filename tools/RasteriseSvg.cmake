# cmake -DSVG=in.svg -DPNG=out.png [-DRSVG=rsvg-convert] -P RasteriseSvg.cmake
# Draws one vector picture at its own size. A picture that cannot be drawn
# stops the build with its file name.
if(NOT SVG OR NOT PNG)
  message(FATAL_ERROR "RasteriseSvg.cmake needs -DSVG=... and -DPNG=...")
endif()
if(NOT RSVG)
  set(RSVG rsvg-convert)
endif()
get_filename_component(out_dir "${PNG}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
set(part "${PNG}.part")
file(REMOVE "${part}")
execute_process(
  COMMAND "${RSVG}" --format=png --output "${part}" "${SVG}"
  RESULT_VARIABLE rc
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${part}")
  file(REMOVE "${part}")
  string(STRIP "${err}" err)
  message(FATAL_ERROR "Broken picture ${SVG}: ${err}")
endif()
file(RENAME "${part}" "${PNG}")
