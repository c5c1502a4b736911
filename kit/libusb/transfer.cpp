// SPDX-License-Identifier: Apache-2.0
#include "kit/libusb/transfer.h"

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <vector>

namespace corvane::kit {
namespace {

// Runs a libusb transfer asynchronously while its caller sleeps until the completion callback sets
// a flag. The two transfer functions fill a transfer, pass it to Run, read the outcome and free
// it. The flag and its lock live on the caller's stack and reach the callback through user_data,
// so Run returns only once the callback has signalled or the submission was refused. Another
// thread must be handling libusb's events meanwhile, or the wait never ends.
struct Completion {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
};

void LIBUSB_CALL OnFinished(libusb_transfer* transfer) {
  auto* completion = static_cast<Completion*>(transfer->user_data);
  // Signalled under the lock: once the waiter sees it, nothing here or in
  // libusb touches the transfer or the completion again.
  std::lock_guard lock(completion->mutex);
  completion->finished = true;
  completion->done.notify_one();
}

// As libusb's synchronous calls report a transfer's end.
int ErrorOf(libusb_transfer_status status) {
  switch (status) {
    case LIBUSB_TRANSFER_COMPLETED:
      return LIBUSB_SUCCESS;
    case LIBUSB_TRANSFER_TIMED_OUT:
      return LIBUSB_ERROR_TIMEOUT;
    case LIBUSB_TRANSFER_STALL:
      return LIBUSB_ERROR_PIPE;
    case LIBUSB_TRANSFER_NO_DEVICE:
      return LIBUSB_ERROR_NO_DEVICE;
    case LIBUSB_TRANSFER_OVERFLOW:
      return LIBUSB_ERROR_OVERFLOW;
    // Cancelled transfers land here together with plain errors.
    default:
      return LIBUSB_ERROR_IO;
  }
}

// Submits the filled transfer and waits for its end; returns its error.
int Run(libusb_transfer* transfer, Completion& completion) {
  const int submitted = libusb_submit_transfer(transfer);
  // A refused transfer never reaches the callback, so waiting for it would block forever.
  if (submitted != LIBUSB_SUCCESS) return submitted;
  std::unique_lock lock(completion.mutex);
  // The flag covers a completion that came before the wait began, as well as spurious wakeups.
  completion.done.wait(lock, [&] { return completion.finished; });
  return ErrorOf(transfer->status);
}

}  // namespace

int BulkTransfer(libusb_device_handle* handle, std::uint8_t endpoint, std::uint8_t* data,
                 int length, int* moved, unsigned int timeoutMs) {
  *moved = 0;
  libusb_transfer* transfer = libusb_alloc_transfer(0);
  if (transfer == nullptr) return LIBUSB_ERROR_NO_MEM;
  Completion completion;
  libusb_fill_bulk_transfer(transfer, handle, endpoint, data, length, &OnFinished, &completion,
                            timeoutMs);
  // A transfer that timed out or failed may still have moved bytes, so the count is read whatever
  // the result, and before the free.
  const int result = Run(transfer, completion);
  *moved = transfer->actual_length;
  libusb_free_transfer(transfer);
  return result;
}

int ControlTransfer(libusb_device_handle* handle, const SetupPacket& setup, std::uint8_t* data,
                    unsigned int timeoutMs) {
  // libusb wants the setup packet and the data stage in one buffer.
  std::vector<std::uint8_t> buffer(LIBUSB_CONTROL_SETUP_SIZE + setup.wLength);
  libusb_fill_control_setup(buffer.data(), setup.bmRequestType, setup.bRequest, setup.wValue,
                            setup.wIndex, setup.wLength);
  const bool in = (setup.bmRequestType & LIBUSB_ENDPOINT_IN) != 0;
  if (!in && setup.wLength != 0) {
    std::memcpy(buffer.data() + LIBUSB_CONTROL_SETUP_SIZE, data, setup.wLength);
  }
  libusb_transfer* transfer = libusb_alloc_transfer(0);
  if (transfer == nullptr) return LIBUSB_ERROR_NO_MEM;
  Completion completion;
  libusb_fill_control_transfer(transfer, handle, buffer.data(), &OnFinished, &completion,
                               timeoutMs);
  // libusb works directly in `buffer`, which therefore has to outlive this call.
  const int result = Run(transfer, completion);
  const int moved = transfer->actual_length;
  libusb_free_transfer(transfer);
  if (result != LIBUSB_SUCCESS) return result;
  // The count leaves out the 8 setup bytes: an 18-byte descriptor read gives 18, copied from
  // offset 8.
  if (in && moved > 0) std::memcpy(data, buffer.data() + LIBUSB_CONTROL_SETUP_SIZE, moved);
  return moved;
}

}  // namespace corvane::kit
