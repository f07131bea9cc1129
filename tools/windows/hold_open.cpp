// Holds a file open as an editor or a spreadsheet program on Windows holds
// it (shared for reading and writing, not for deleting or renaming), until
// a line or the end comes on standard input. tools/windows_check.sh runs it
// under Wine to show that pyrald keeps an old report that cannot be replaced.
//   pyrald_hold_open FILE
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pyrald_hold_open FILE\n");
    return 2;
  }
  HANDLE h = ::CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "pyrald_hold_open: %s: cannot open (error %lu)\n", argv[1], ::GetLastError());
    return 1;
  }
  std::printf("holding %s\n", argv[1]);
  std::fflush(stdout);
  std::getchar();
  ::CloseHandle(h);
  return 0;
}
