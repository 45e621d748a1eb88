// What the C++ library would bring for the few of its templates that the programs
// use freestanding: a failed bounds check (std::string_view::substr past the end).
// Without exceptions the program cannot go on; on a PC such a fault stops the machine.
namespace std {

[[noreturn]] void __throw_out_of_range_fmt(const char*, ...) {
  for (;;) asm volatile("cli\n\thlt");
}

}  // namespace std
