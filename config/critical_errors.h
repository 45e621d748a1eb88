// DOS asks the user "Abort, Retry, Fail?" when a drive is not ready or a disk is
// write-protected. The file layer wants no question on the editor's screen: the call
// that met the error simply fails, like any other DOS error.
#pragma once

#include "pc/dos.h"
#include "pc/pc.h"

// While it lives, interrupt 24h answers every critical error with "fail".
class CriticalErrorsFail {
 public:
  CriticalErrorsFail() : previous_(dos::GetVector(kCriticalErrorVector)) {
    dos::SetVector(kCriticalErrorVector, pc::PrimitiveAddress(0, {pc::Primitive::kFail}));
  }
  ~CriticalErrorsFail() { dos::SetVector(kCriticalErrorVector, previous_); }
  CriticalErrorsFail(const CriticalErrorsFail&) = delete;
  CriticalErrorsFail& operator=(const CriticalErrorsFail&) = delete;

 private:
  static constexpr uint8_t kCriticalErrorVector = 0x24;

  pc::FarPtr previous_;
};
