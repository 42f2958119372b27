#pragma once
// The hall scene's view name, for the screens that go back to the hall: they include this, not the hall's
// view, which leads to them.
inline constexpr const char* kHallScene = "hall.HCHallView";
