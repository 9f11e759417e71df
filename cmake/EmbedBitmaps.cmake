# Writes a C++ source holding the bytes of PNG files as the module's named
# bitmaps: the name of each is its file name without ".png".
# Run as: cmake -DOUTPUT=<file.cpp> -DINPUTS=<a.png;b.png> -P EmbedBitmaps.cmake
list(SORT INPUTS)
set(body "")
set(table "")
set(index 0)
foreach(input IN LISTS INPUTS)
  get_filename_component(name "${input}" NAME_WE)
  file(READ "${input}" hex HEX)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND body "constexpr std::uint8_t Bitmap${index}[] = {${bytes}};\n")
  string(APPEND table "    {\"${name}\", Bitmap${index}},\n")
  math(EXPR index "${index} + 1")
endforeach()
file(WRITE "${OUTPUT}.new" "// Made by EmbedBitmaps.cmake from the PNG files of the module's bitmaps.\n"
  "#include \"docengine/devices/ModuleBitmaps.h\"\n\nnamespace quib {\nnamespace {\n${body}"
  "constexpr TEmbeddedBitmap Bitmaps[] = {\n${table}};\n}  // namespace\n\n"
  "std::span<const TEmbeddedBitmap> EmbeddedModuleBitmaps() { return Bitmaps; }\n\n}  // namespace quib\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
