#pragma once
// The state handed to the formation widget: which of its buttons it shows
// (`ButtonMode` of the formation widget).

enum class FormationButtonMode { None = 0, Back = 1, Apply = 2, All = 3 };
