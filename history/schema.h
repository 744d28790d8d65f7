// The history's schema as a list of migrations: migration i takes a database from version i
// to version i + 1 (PRAGMA user_version). Never edit a migration that has shipped; add one.
#pragma once

#include <span>

namespace numerate::history {

std::span<const char* const> Migrations();

}  // namespace numerate::history
