#pragma once

#include <string>

namespace platform::ui {

// Returns the text the error box shows for a failure's message: the message
// with "." appended when it is not empty and its last character comes after
// "." in code order. A double-byte last character always counts as after ".".
std::string ErrorBoxText(std::string message);

// Shows the error box (error icon, one OK, modal for the whole program) with
// ErrorBoxText(message) under the 8-bit title; returns when it has closed.
void ShowErrorBox(const std::string& title, const std::string& message);

}  // namespace platform::ui
