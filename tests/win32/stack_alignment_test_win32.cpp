// SSE code in routines that Windows calls. 32-bit Windows promises a thread's
// start routine and a callback only 4-byte stack alignment (Wine enters a
// thread 8 bytes off 16), so 16-byte SSE data on the stack is safe only
// where the compiler realigns the stack itself: the shading and the decoding
// run in such routines. A build that takes the alignment for granted faults
// here on an aligned SSE load, or reports the address that is off.
#include <gtest/gtest.h>

#include <emmintrin.h>

#include <cstdint>

#include "platform/windows_win32.h"

namespace vistrel {
namespace {

struct SseResult {
  uintptr_t offBy = 99;  // the aligned local's address modulo 16
  double sum = 0;
};

// Doubles on a 16-aligned local through aligned SSE loads and stores; the
// address passes through an empty asm, so the compiler cannot assume it.
__attribute__((noinline)) SseResult SseWork(double a, double b) {
  alignas(16) double in[2] = {a, b};
  alignas(16) double out[2];
  __m128d v = _mm_load_pd(in);
  v = _mm_add_pd(_mm_mul_pd(v, _mm_set1_pd(3.0)), _mm_set1_pd(0.25));
  _mm_store_pd(out, v);
  uintptr_t address = reinterpret_cast<uintptr_t>(in);
  asm volatile("" : "+r"(address));
  return {address % 16, out[0] + out[1]};
}

SseResult result;
volatile double first = 1.5, second = -4.0;  // not known at compile time
constexpr double kExpected = 1.5 * 3 + 0.25 + -4.0 * 3 + 0.25;

DWORD WINAPI ThreadStart(LPVOID) {
  result = SseWork(first, second);
  return 0;
}

LRESULT CALLBACK WindowProcedure(HWND h, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_APP) {
    result = SseWork(first, second);
    return 1;
  }
  return DefWindowProcW(h, message, w, l);
}

BOOL CALLBACK EnumCallback(LPWSTR) {
  result = SseWork(first, second);
  return FALSE;
}

VOID CALLBACK TimerCallback(PVOID done, BOOLEAN) {
  result = SseWork(first, second);
  SetEvent(static_cast<HANDLE>(done));
}

TEST(StackAlignmentTest, SseOnAlignedLocalsInThreadsAndCallbacks) {
  auto thread = [] {
    HANDLE t = CreateThread(nullptr, 0, ThreadStart, nullptr, 0, nullptr);
    ASSERT_NE(t, nullptr);
    WaitForSingleObject(t, INFINITE);
    CloseHandle(t);
  };
  auto windowProcedure = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = WindowProcedure;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"VistrelAlignmentTest";
    RegisterClassW(&wc);
    HWND h = CreateWindowW(wc.lpszClassName, L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                           wc.hInstance, nullptr);
    ASSERT_NE(h, nullptr);
    SendMessageW(h, WM_APP, 0, 0);
    DestroyWindow(h);
  };
  auto enumCallback = [] { EnumSystemLocalesW(EnumCallback, LCID_INSTALLED); };
  auto timerCallback = [] {
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE timer = nullptr;
    ASSERT_TRUE(CreateTimerQueueTimer(&timer, nullptr, TimerCallback, done, 10, 0, 0));
    WaitForSingleObject(done, 10000);
    DeleteTimerQueueTimer(nullptr, timer, INVALID_HANDLE_VALUE);
    CloseHandle(done);
  };
  struct Case {
    const char* name;
    void (*run)();
  } cases[] = {{"thread start routine", thread},
               {"window procedure", windowProcedure},
               {"enumeration callback", enumCallback},
               {"timer queue callback", timerCallback}};
  for (const Case& c : cases) {
    result = SseResult{};
    c.run();
    EXPECT_EQ(result.offBy, 0u) << c.name;
    EXPECT_EQ(result.sum, kExpected) << c.name;
  }
}

}  // namespace
}  // namespace vistrel
