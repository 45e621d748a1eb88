// Text pages kept by the DOS harness (4000 bytes: character and attribute of each
// cell, row by row), shown and compared.
//
//   dos_screen show PAGE                 the 25 rows as UTF-8 text
//   dos_screen compare A B [ROW...]      exit 0 when the pages agree byte for byte,
//                                        except in the rows named (the clock's row)
#include <array>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include "encodings/cp437.h"
#include "encodings/utf8.h"

namespace {

constexpr int kRows = 25, kColumns = 80;

std::string Read(const char* name) {
  std::ifstream file(name, std::ios::binary);
  std::string page{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (page.size() != kRows * kColumns * 2) {
    std::cerr << "dos_screen: " << name << " is not a text page\n";
    std::exit(2);
  }
  return page;
}

void Show(const std::string& page) {
  for (int row = 0; row < kRows; ++row) {
    std::string line;
    for (int column = 0; column < kColumns; ++column) {
      host::AppendUtf8(line, host::UnicodeOf(static_cast<uint8_t>(page[(row * kColumns + column) * 2])));
    }
    std::cout << line << '\n';
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "show" && argc == 3) {
    Show(Read(argv[2]));
    return 0;
  }
  if (command == "compare" && argc >= 4) {
    std::string a = Read(argv[2]), b = Read(argv[3]);
    std::set<int> skipped;
    for (int i = 4; i < argc; ++i) skipped.insert(std::stoi(argv[i]));
    int differing = 0;
    for (int row = 1; row <= kRows; ++row) {
      if (skipped.count(row)) continue;
      for (int column = 1; column <= kColumns; ++column) {
        size_t at = static_cast<size_t>(((row - 1) * kColumns + column - 1) * 2);
        if (a.compare(at, 2, b, at, 2) == 0) continue;
        if (++differing <= 10) {
          std::cout << "row " << row << " column " << column << ": " << std::hex << (a[at] & 0xFF) << '/'
                    << (a[at + 1] & 0xFF) << " against " << (b[at] & 0xFF) << '/' << (b[at + 1] & 0xFF) << std::dec
                    << '\n';
        }
      }
    }
    if (differing == 0) return 0;
    std::cout << differing << " cells differ\n" << argv[2] << ":\n";
    Show(a);
    std::cout << argv[3] << ":\n";
    Show(b);
    return 1;
  }
  std::cerr << "usage: dos_screen show PAGE | dos_screen compare A B [ROW...]\n";
  return 2;
}
