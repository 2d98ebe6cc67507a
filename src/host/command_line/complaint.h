#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace kestovar {

// A text from outside (a file name, an option's value) as a message line may show it: every
// control character, and a byte that is no part of a UTF-8 character, as '?', so that a name
// can neither drive the terminal nor break the line.
std::string Shown(std::string_view text);

// One line on standard error, headed by the command's name: how every command of the package
// tells what went wrong. The message is shown as Shown shows it.
void Complain(std::string_view command, std::string_view message);
// The same line into errors, for a command that is told where its errors go.
void Complain(std::ostream& errors, std::string_view command, std::string_view message);

}  // namespace kestovar
