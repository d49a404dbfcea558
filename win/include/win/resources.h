// The ids of the program's resources, shared by the resource script and the code.
#pragma once

#define YUANFEN_IDI_HEART 1
#define YUANFEN_IDC_HAND 2
