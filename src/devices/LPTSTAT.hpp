// LPTSTAT: the printer port's status as a bit set in which every set bit means
// its condition holds, or 2 when there is no such port. On this machine the
// first port is the default printer of the printing system, read through the
// channel devices; the table from its state to the bits is here.
#pragma once

#include <cstdint>

#include "base/presenter.hpp"
#include "console/channels/channel_devices.hpp"

namespace tolv {

inline constexpr std::int16_t kLptBusy = 0x80;
inline constexpr std::int16_t kLptAcknowledge = 0x40;
inline constexpr std::int16_t kLptOutOfPaper = 0x20;
inline constexpr std::int16_t kLptSelected = 0x10;
inline constexpr std::int16_t kLptError = 0x08;
inline constexpr std::int16_t kLptAbsent = 2;

// The status bits a printer in `state` shows, the first that holds of: no
// server or no destination 2; out of paper 0x30; stopped, refusing jobs,
// offline, paused or shut down 0x80; any other error 0x18; ready 0x10.
std::int16_t LptStatusOf(const PrinterState& state);

// The status of printer `printerNumber` (1 is the first port, asked of
// `devices` once `screen` is presented; 2 and 3 are never present here,
// status 2).
std::int16_t LPTSTAT(Presenter& screen, ChannelDevices& devices, const std::int16_t& printerNumber);

}  // namespace tolv
