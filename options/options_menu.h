/*
 * Runs the options screen until the player leaves, changing GameOptions directly.
 */
#pragma once

void OptionsMenu();
