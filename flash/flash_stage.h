// SPDX-License-Identifier: Apache-2.0
#pragma once
// The stages of a flash run, in the order a run that nothing stops goes
// through them. Each view words them for itself.
namespace corvane {

enum class FlashStage {
  Opening,      // opening the image file
  Reading,      // reading it whole into memory
  Checking,     // its notice marker and checksum
  Contacting,   // asking the camera for its family
  Comparing,    // reading the flash first, when only a different one is written
  Downloading,  // sending the image to the camera
  Programming,  // waiting while the camera programs its flash
  Verifying,    // reading the flash back and comparing it with the file
  Verified,     // the flash holds the file
};

}  // namespace corvane
