#pragma once

// Prints fractions and a product of matrices computed by ratmat.
void demo();
