#include "pc/sim/machine/machine.h"

#include <cstdio>

namespace sim {
namespace {

std::string Hex(pc::FarPtr at) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", at.segment, at.offset);
  return text;
}

}  // namespace

void Idler::WaitForTime(Machine& machine, uint64_t until) { machine.Pass(until - machine.Now()); }

Machine* Machine::current_ = nullptr;

Machine& Machine::Current() {
  if (!current_) throw std::logic_error("no simulated PC is running");
  return *current_;
}

pc::FarPtr Machine::PlaceCode(uint16_t segment, Code code) {
  uint16_t& offset = nextCodeOffset_.try_emplace(segment, uint16_t{0x0100}).first->second;
  pc::FarPtr at{segment, offset};
  offset = static_cast<uint16_t>(offset + 0x10);
  PlaceProgramCode(at, std::move(code), 0);
  return at;
}

pc::FarPtr Machine::PlaceService(uint16_t segment, Service service) {
  return PlaceCode(segment, [service = std::move(service)](pc::Regs& regs) {
    service(regs);
    return pc::kReturnFromInterrupt;
  });
}

void Machine::PlaceProgramCode(pc::FarPtr at, Code code, uint16_t owner) {
  code_[Memory::Linear(at)] = {std::make_shared<const Code>(std::move(code)), owner};
}

void Machine::ForgetCodeOfFreedMemory() {
  std::erase_if(code_, [this](const auto& placed) { return Orphaned(placed.first, placed.second); });
}

const Machine::PlacedCode& Machine::CodeAt(pc::FarPtr at) const {
  auto placed = code_.find(Memory::Linear(at));
  if (placed == code_.end()) throw WildJump("control passed to " + Hex(at) + ", where no code is");
  if (Orphaned(placed->first, placed->second)) {
    throw WildJump("control passed to " + Hex(at) + ", in memory that its program no longer owns");
  }
  return placed->second;
}

void Machine::Push(uint16_t word) {
  stack_.offset = static_cast<uint16_t>(stack_.offset - 2);
  memory_.SetWord(stack_, word);
}

uint16_t Machine::Pop() {
  uint16_t word = memory_.Word(stack_);
  stack_.offset = static_cast<uint16_t>(stack_.offset + 2);
  return word;
}

uint16_t Machine::Flags(const pc::Regs& regs) const {
  return static_cast<uint16_t>((regs.flags & ~pc::kInterruptFlag) | (interruptsEnabled_ ? pc::kInterruptFlag : 0));
}

pc::HandlerEnd Machine::RunCode(pc::FarPtr at, pc::Regs& regs) {
  while (true) {
    std::shared_ptr<const Code> code = CodeAt(at).code;
    codeSegment_ = at.segment;
    pc::HandlerEnd end = (*code)(regs);
    if (end.kind() != pc::HandlerEnd::kPassOn) return end;
    interruptsEnabled_ = false;
    at = end.to;
  }
}

void Machine::Return(pc::FarPtr frame, pc::HandlerEnd end, const pc::Regs& regs) {
  if (!(stack_ == frame)) {
    throw StackFault("a handler returned with the stack at " + Hex(stack_) + ", its frame is at " + Hex(frame));
  }
  Pop();  // the return address: this PC's code has no instruction pointer to go back to
  codeSegment_ = Pop();
  if (end.kind() == pc::HandlerEnd::kIret) Pop();
  interruptsEnabled_ = (regs.flags & pc::kInterruptFlag) != 0;
}

pc::FarPtr Machine::PushInterruptFrame(pc::Regs& regs) {
  regs.flags = Flags(regs);
  Push(regs.flags);
  Push(codeSegment_);
  Push(0);
  return stack_;
}

void Machine::CallInterruptHandler(pc::FarPtr at, pc::Regs& regs) {
  pc::FarPtr frame = PushInterruptFrame(regs);
  interruptsEnabled_ = false;
  Return(frame, RunCode(at, regs), regs);
}

void Machine::CallAsInterrupt(pc::FarPtr at, pc::Regs& regs) {
  pc::FarPtr before = stack_;
  pc::FarPtr frame = PushInterruptFrame(regs);
  Return(frame, RunCode(at, regs), regs);
  stack_ = before;
}

void Machine::CallNear(uint16_t offset) {
  Push(0);  // the return address
  pc::FarPtr frame = stack_;
  pc::Regs regs;
  RunCode({codeSegment_, offset}, regs);
  if (!(stack_ == frame)) {
    throw StackFault("a routine returned with the stack at " + Hex(stack_) + ", its return address is at " + Hex(frame));
  }
  Pop();
}

void Machine::Interrupt(uint8_t n, pc::Regs& regs) { CallInterruptHandler(Vector(n), regs); }

pc::FarPtr Machine::Vector(uint8_t n) const {
  pc::FarPtr entry{0, static_cast<uint16_t>(n * 4)};
  return {memory_.Word(entry.Plus(2)), memory_.Word(entry)};
}

void Machine::SetVector(uint8_t n, pc::FarPtr at) {
  pc::FarPtr entry{0, static_cast<uint16_t>(n * 4)};
  memory_.SetWord(entry, at.offset);
  memory_.SetWord(entry.Plus(2), at.segment);
}

void Machine::EnableInterrupts() {
  interruptsEnabled_ = true;
  DeliverInterrupts();
}

uint8_t Machine::In(uint16_t port) {
  switch (port) {
    case 0x20:
    case 0x21:
      return pic_.Read(port);
    case 0x60: {
      uint8_t code = keyboard_.ReadData();
      PumpKeyboard();
      return code;
    }
    case 0x61:
      return speaker_.ReadPortB();
    case 0x64:
      return keyboard_.Status();
    case SerialPort::kBase + 0:
    case SerialPort::kBase + 1:
    case SerialPort::kBase + 2:
    case SerialPort::kBase + 3:
    case SerialPort::kBase + 4:
    case SerialPort::kBase + 5: {
      uint8_t value = serialPort_.Read(port);
      PumpSerialPort();
      return value;
    }
    case 0x3BA:  // monochrome status: bit 7 is the vertical sync, which only a Hercules card shows
      retraceToggle_ = !retraceToggle_;
      return adapter_->hercules && retraceToggle_ ? 0xFF : 0x7F;
    case 0x3DA:  // colour status: display enable (bit 0) and vertical retrace (bit 3)
      retraceToggle_ = !retraceToggle_;
      return retraceToggle_ ? 0x09 : 0x00;
    default:
      return 0xFF;
  }
}

void Machine::Out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x20:
    case 0x21:
      pic_.Write(port, value);
      DeliverInterrupts();
      break;
    case 0x42:
      speaker_.WriteCounter(value, now_);
      break;
    case 0x43:
      speaker_.WriteControl(value);
      break;
    case 0x61:
      speaker_.WritePortB(value, now_);
      break;
    case 0x64:
      keyboard_.Command(value);
      PumpKeyboard();
      break;
    case SerialPort::kBase + 0:
    case SerialPort::kBase + 1:
    case SerialPort::kBase + 3:
    case SerialPort::kBase + 4:
      serialPort_.Write(port, value);
      PumpSerialPort();
      break;
    default:
      break;
  }
}

void Machine::PumpKeyboard() {
  if (keyboard_.Pump()) pic_.Raise(1);
}

void Machine::PumpSerialPort() {
  if (serialPort_.Pump()) pic_.Raise(SerialPort::kIrq);
}

void Machine::DeliverInterrupts() {
  PumpKeyboard();
  PumpSerialPort();
  while (interruptsEnabled_) {
    auto irq = pic_.Pending();
    if (!irq) break;
    TakeHardwareInterrupt(*irq);
    PumpKeyboard();
    PumpSerialPort();
  }
}

void Machine::TakeHardwareInterrupt(int irq) {
  pic_.Acknowledge(irq);
  pc::Regs regs;
  Interrupt(static_cast<uint8_t>(Pic::kVectorBase + irq), regs);
}

void Machine::Pass(uint64_t counts) {
  uint64_t target = now_ + counts;
  // A handler run by a tick may itself wait and so move the time on; the loop reads
  // the time afresh each round.
  while (true) {
    uint64_t nextTick = (now_ / kCountsPerTick + 1) * kCountsPerTick;
    if (nextTick > target) break;
    now_ = nextTick;
    pic_.Raise(0);
    RunDueActions();
    DeliverInterrupts();
  }
  if (now_ < target) now_ = target;
}

void Machine::At(uint64_t tick, std::function<void()> action) { actions_.emplace(tick, std::move(action)); }

void Machine::RunDueActions() {
  while (!actions_.empty() && actions_.begin()->first <= Ticks()) {
    auto action = std::move(actions_.begin()->second);
    actions_.erase(actions_.begin());
    action();
  }
}

void Machine::Idle() {
  DeliverInterrupts();
  bool waitingForKey = keyboardPolledEmpty_;
  keyboardPolledEmpty_ = false;
  if (waitingForKey) {
    if (!idler_) throw NoMoreInput();
    idler_->WaitForKey(*this);
  } else {
    WaitUntil((now_ / kCountsPerTick + 1) * kCountsPerTick);
  }
  DeliverInterrupts();
}

void Machine::Busy(uint32_t ticks) {
  if (ticks == 0) return;
  bool wasEnabled = interruptsEnabled_;
  EnableInterrupts();
  WaitUntil(now_ + uint64_t{ticks} * kCountsPerTick);
  if (!wasEnabled) DisableInterrupts();
}

void Machine::WaitUntil(uint64_t when) {
  while (now_ < when) {
    if (idler_) {
      idler_->WaitForTime(*this, when);
    } else {
      Pass(when - now_);
    }
  }
}

pc::FarPtr Machine::VisiblePage() const {
  if (desqview_.present) return {desqview_.shadowSegment, 0};
  return {adapter_->TextSegment(), 0};
}

std::array<uint8_t, 4000> Machine::TextPage() const {
  std::array<uint8_t, 4000> page;
  pc::FarPtr at = VisiblePage();
  for (uint16_t i = 0; i < page.size(); ++i) page[i] = memory_.Byte(at.Plus(i));
  return page;
}

}  // namespace sim
