#pragma once
// The two 16x16 icons of the pages, as the bytes of 24-bit uncompressed BMP
// files (822 bytes each), built from the pixel tables in icons.cpp.

#include <string>

namespace resources {

const std::string& folderIconBmp(); // res/ImgDir.bmp: a closed yellow folder
const std::string& fileIconBmp();   // res/ImgArq.bmp: a sheet with a folded corner

} // namespace resources
