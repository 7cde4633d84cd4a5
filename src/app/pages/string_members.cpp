// std::string's members for setup.exe. The C++ library keeps all of them in one object, some
// 33 KB of the image whichever the program calls; made here, only those it calls are linked.
#include <string>

template class std::basic_string<char>;
