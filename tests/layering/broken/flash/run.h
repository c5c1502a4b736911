#pragma once
// Stands for any flash header.
