#pragma once

// Registers every font name the app's texts use with the file that stands in for it.
void registerAppFonts();
// Points every name at the Japanese face, for a device in Japanese.
void registerJapaneseFonts();
