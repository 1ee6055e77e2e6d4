#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "support/DeviceFixture.h"

// One device root for the whole fuzzing run: a small address book, favourites and settings that a
// target then replaces in part with the fuzzer's bytes.
class FuzzHost {
 public:
  static FuzzHost& shared();

  DeviceFixture& device() { return device_; }
  // Writes bytes to a device path of the root.
  void write(const std::string& devicePath, std::span<const std::uint8_t> bytes);
  // Restores the standard files.
  void restore();
  // A fresh host on the root: present, a few taps on contacts and options, waits, and a dismissal.
  void playSession();

 private:
  FuzzHost();
  DeviceFixture device_;
};
