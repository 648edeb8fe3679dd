#pragma once
// A run-time library's functions as one table: each library's header lists
// them once, as X(prefix, name) lines, and expands the list twice.
// One line per function of a library: X(prefix, name) makes the member
// `name` of type decltype(&prefixname), bound to the symbol "prefixname",
// so a member can never be bound to another function's symbol.
#define TZ_LIBRARY_MEMBER(prefix, name) decltype(&prefix##name) name = nullptr;
#define TZ_LIBRARY_BIND(prefix, name) &&library.Bind(name, #prefix #name, error)
