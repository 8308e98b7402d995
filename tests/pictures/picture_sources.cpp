// The pictures are painted by the resource builder, which is a program, not a library; these
// tests compile its picture sources in with them.
#include "tools/resources/pictures.cpp"
#include "tools/resources/pictures_palette.cpp"
#include "tools/resources/pictures_preview.cpp"
#include "tools/resources/pictures_quantise.cpp"
#include "tools/resources/pictures_sky.cpp"
#include "tools/resources/pictures_stones.cpp"
#include "tools/resources/pictures_word.cpp"
