#pragma once
// What the settings dialogs share: numbers as the user typed them and the
// plain message box they answer a refused value with.
#include <QString>
#include <cstdint>
#include <string>

// The leading decimal number of the first maxChars characters of a typed
// text (an optional sign, then digits); text that is no number reads as 0.
int64_t TypedNumber(const QString& text, int maxChars = 19);

// A message box with an empty caption and an OK button.
void ShowMessage(const std::string& text, const std::string& caption = std::string());
