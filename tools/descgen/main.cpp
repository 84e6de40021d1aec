#include <iostream>

#include "DescriptionSource.h"

int main(int argc, char** argv) { return paramorph::descgen::RunDescgen(argc, argv, std::cerr); }
