// Conversion rules 65 to 84. See CConvert.h for how a rule is written.

#include "convert/CConvert.h"

namespace paramorph {

void CConvert::ConvertP2011() {}
void CConvert::ConvertP2010() {}
void CConvert::ConvertP2014() {}
void CConvert::ConvertP2000() {}
void CConvert::ConvertP2009() {}
void CConvert::ConvertP0100() {}
void CConvert::ConvertP0840() {}
void CConvert::ConvertP1113() {}
void CConvert::ConvertP1055() {}
void CConvert::ConvertP1035() {}
void CConvert::ConvertP1036() {}
void CConvert::ConvertP1110() {}
void CConvert::ConvertP2200() {}
void CConvert::ConvertP2280() {}
void CConvert::ConvertP2285() {}
void CConvert::ConvertP2271() {}
void CConvert::ConvertP0927() {}
void CConvert::ConvertP2104() {}
void CConvert::ConvertP0970() {}
void CConvert::ConvertP3900() {}

}  // namespace paramorph
