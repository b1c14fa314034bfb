#pragma once
// ratmat: exact fractions and matrices of them over caller-owned storage.

#include <ratmat/basic.hpp>
#include <ratmat/elementwise.hpp>
#include <ratmat/failure.hpp>
#include <ratmat/fraction.hpp>
#include <ratmat/inverse.hpp>
#include <ratmat/matrix.hpp>
#include <ratmat/product.hpp>
#include <ratmat/transpose.hpp>
