// Conversion rules 43 to 64. See CConvert.h for how a rule is written.

#include "convert/CConvert.h"

namespace paramorph {

void CConvert::ConvertP0731() {}
void CConvert::ConvertP1215() {}
void CConvert::ConvertP1216() {}
void CConvert::ConvertP1217() {}
void CConvert::ConvertP2170() {}
void CConvert::ConvertP1236() {}
void CConvert::ConvertP1232() {}
void CConvert::ConvertP1233() {}
void CConvert::ConvertP0335() {}
void CConvert::ConvertP1800() {}
void CConvert::ConvertP1300() {}
void CConvert::ConvertP1310() {}
void CConvert::ConvertP1312() {}
void CConvert::ConvertP0010() {}
void CConvert::ConvertP0310() {}
void CConvert::ConvertP0311() {}
void CConvert::ConvertP0305() {}
void CConvert::ConvertP0304() {}
void CConvert::ConvertP0307() {}
void CConvert::ConvertP0610() {}
void CConvert::ConvertP0640() {}
void CConvert::ConvertP0350() {}

}  // namespace paramorph
