// Small owners of Windows resources: each releases its resource in its
// destructor, so every path out of a function gives it back.
#pragma once

#include "platform/windows_win32.h"

#include <objidl.h>
#include <oleauto.h>
#include <shlobj.h>


namespace vistrel {

class NonCopyable {
 protected:
  NonCopyable() = default;
  ~NonCopyable() = default;

 public:
  NonCopyable(const NonCopyable&) = delete;
  NonCopyable& operator=(const NonCopyable&) = delete;
};

// An open registry key; 0 while nothing is open.
class RegKey : NonCopyable {
 public:
  RegKey() = default;
  ~RegKey() {
    if (key_) RegCloseKey(key_);
  }
  HKEY get() const { return key_; }
  HKEY* out() { return &key_; }

 private:
  HKEY key_ = nullptr;
};

// A shell item list, freed with the shell's task allocator.
class ItemIdList : NonCopyable {
 public:
  ItemIdList() = default;
  ~ItemIdList() { CoTaskMemFree(list_); }
  LPITEMIDLIST get() const { return list_; }
  LPITEMIDLIST* out() { return &list_; }

 private:
  LPITEMIDLIST list_ = nullptr;
};

// A kernel handle (file) from CreateFile; INVALID_HANDLE_VALUE while none.
class FileHandle : NonCopyable {
 public:
  explicit FileHandle(HANDLE h) : handle_(h) {}
  ~FileHandle() { Close(); }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }
  // Closes now and says whether the close took (buffered writes can fail here).
  bool Close() {
    if (!valid()) return true;
    const BOOL ok = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return ok != FALSE;
  }

 private:
  HANDLE handle_;
};

// A directory search from FindFirstFile.
class FindHandle : NonCopyable {
 public:
  explicit FindHandle(HANDLE h) : handle_(h) {}
  ~FindHandle() {
    if (valid()) FindClose(handle_);
  }
  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

// One reference to a COM object.
template <class T>
class ComRef : NonCopyable {
 public:
  ComRef() = default;
  explicit ComRef(T* p) : p_(p) {}
  ~ComRef() {
    if (p_) p_->Release();
  }
  T* get() const { return p_; }
  T** out() { return &p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// A BSTR from the automation functions.
class Bstr : NonCopyable {
 public:
  Bstr() = default;
  ~Bstr() { SysFreeString(s_); }
  BSTR get() const { return s_; }
  BSTR* out() { return &s_; }

 private:
  BSTR s_ = nullptr;
};

// COM on this thread, for as long as the owner lives; undone only when it took.
class ComInit : NonCopyable {
 public:
  explicit ComInit(DWORD model = COINIT_APARTMENTTHREADED) : hr_(CoInitializeEx(nullptr, model)) {}
  ~ComInit() {
    if (SUCCEEDED(hr_)) CoUninitialize();
  }
  bool ok() const { return SUCCEEDED(hr_); }

 private:
  HRESULT hr_;
};

}  // namespace vistrel
