#pragma once
// The wallet's component types for the screen layouts.

void RegisterWalletComponents();
