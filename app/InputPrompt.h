#pragma once
// The input prompt that asks for a missing value: a caption, a prompt and a
// default answer. Tests replace the prompt so that nothing waits for a user.

#include <QString>

#include <functional>
#include <optional>

namespace dz {

// Asks and returns the text entered, or nothing when the prompt was cancelled.
using TInputPrompt =
    std::function<std::optional<QString>(const QString& caption, const QString& prompt, const QString& defaultText)>;

// Replaces the prompt and returns the one it replaces; an empty prompt
// restores the input dialog.
TInputPrompt SetInputPrompt(TInputPrompt prompt);

// The text entered, or `defaultText` when the prompt was cancelled.
QString InputBox(const QString& caption, const QString& prompt, const QString& defaultText);

}  // namespace dz
