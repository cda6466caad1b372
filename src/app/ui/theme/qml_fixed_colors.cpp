#include "ui/theme/qml_fixed_colors.h"
