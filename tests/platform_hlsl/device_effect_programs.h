#pragma once

// The programs of the device's own effects: each of the 45 effect texts translated, then the vertex
// and pixel text of every pass, as the device compiles them.

#include <cstdint>
#include <string>
#include <vector>

struct DeviceEffectProgram {
  std::string effect;  // the row's name
  int32_t pass = 0;
  bool vertex = false;
  std::string entry;   // "RenderPassVS0"
  std::string text;
};

std::vector<DeviceEffectProgram> deviceEffectPrograms();
uint32_t deviceEffectFlags(const DeviceEffectProgram& program);
