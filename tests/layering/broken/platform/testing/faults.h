#pragma once
// Stands for any test-support header.
