#pragma once
// What a program's source needs: the identities, the shell's vocabulary of a
// program, and the catalog that declares every program's description.

#include <programs/catalog.hpp>
#include <programs/identities/identities.hpp>
#include <shell/program.hpp>
#include <shell/run.hpp>
