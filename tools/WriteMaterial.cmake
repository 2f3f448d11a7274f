# cmake -DOUT=materials/NAME.json -DTEXTURE=atlases/NAME.png -DATLAS=atlases/NAME.plist -P WriteMaterial.cmake
# The material file of one atlas; paths are relative to the content root.
if(NOT OUT OR NOT TEXTURE OR NOT ATLAS)
  message(FATAL_ERROR "WriteMaterial.cmake needs -DOUT, -DTEXTURE and -DATLAS")
endif()
file(WRITE "${OUT}.part"
  "{\"texture\": \"${TEXTURE}\", \"atlas\": \"${ATLAS}\", \"color\": [1, 1, 1, 1], \"blend\": \"alpha\"}\n")
file(RENAME "${OUT}.part" "${OUT}")
