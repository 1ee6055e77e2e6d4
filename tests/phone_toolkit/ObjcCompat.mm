// The layer that lets code compiled by clang for the GNUstep 1.9 Objective-C ABI, with ARC, run on GCC's
// Objective-C runtime (libobjc), which has neither ARC nor that ABI's additions:
// - each module is handed to GCC's loader as the older ABI it extends (version, size, class flags), after
//   the instance variables' offsets, which clang leaves relative to the class, are made absolute;
// - objc_msgSend and objc_msgSend_stret look the method up with objc_msg_lookup and jump to it;
// - ARC's entry points are messages (retain, release) and one autorelease pool;
// - NSObject, the root class, keeps the counts in a side table (so that a constant string, made by the
//   compiler, needs no count), runs the C++ constructors and destructors of each class's instance
//   variables (.cxx_construct, .cxx_destruct) and counts the live objects by class;
// - MSHookMessageEx over class_replaceMethod; CFRetain/CFRelease as retain/release.
// Compiled without ARC: the root class implements retain and release itself.
#include "ObjcCompat.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <dlfcn.h>

#include <unordered_map>
#include <vector>

#include "StandIns.h"

typedef void (*IMP)(void);
typedef struct objc_method* Method;

extern "C" {
// GCC's runtime, as it exports it.
IMP objc_msg_lookup(id receiver, SEL selector);
struct objc_super;
IMP objc_msg_lookup_super(struct objc_super* super, SEL selector);
Class objc_lookUpClass(const char* name);
size_t class_getInstanceSize(Class cls);
Class class_getSuperclass(Class cls);
const char* class_getName(Class cls);
Method class_getInstanceMethod(Class cls, SEL selector);
IMP method_getImplementation(Method method);
IMP class_getMethodImplementation(Class cls, SEL selector);
const char* method_getTypeEncoding(Method method);
IMP class_replaceMethod(Class cls, SEL selector, IMP implementation, const char* types);
SEL sel_registerName(const char* name);
// The blocks runtime.
void* _Block_copy(const void* block);
void _Block_release(const void* block);
extern void* _NSConcreteStackBlock[32];
extern void* _NSConcreteMallocBlock[32];
extern void* _NSConcreteGlobalBlock[32];
}

namespace {

// --- the modules as clang writes them for the GNUstep 1.9 ABI ---

struct IvarEntry {
  const char* name;
  const char* type;
  int offset;
};
struct IvarList {
  int count;
  IvarEntry ivars[1];
};
struct ClassRecord {
  ClassRecord* isa;
  const char* superclassName;  // a name until the runtime links the class
  const char* name;
  long version;
  unsigned long info;
  long instanceSize;  // the newer ABI's: minus the size of this class's own variables, still to be placed
  IvarList* ivars;
  // What GCC's runtime reads as its own (the newer ABI's fields follow them: ignored by it).
  void* methods;
  void* dispatchTable;
  void* subclasses;
  void* siblings;
  void* protocols;
  void* gcObjectType;
  // The newer ABI's.
  long abiVersion;
  int** ivarOffsets;  // where the code reads each variable's offset, in the order of the list
};
struct Statics {
  const char* className;
  void* instances[1];
};
struct Symtab {
  unsigned long selectorCount;
  void* selectors;
  unsigned short classCount;
  unsigned short categoryCount;
  void* definitions[1];
};
struct Module {
  unsigned long version;
  unsigned long size;
  const char* name;
  Symtab* symtab;
};

// The flag the newer ABI sets in info; GCC's runtime reads the same bit as "class in construction".
constexpr unsigned long kNewAbiFlag = 0x10;
// What GCC's runtime takes: the module format of version 8, four words long.
constexpr unsigned long kGccModuleVersion = 8;

[[noreturn]] void fail(const char* what, const char* name) {
  fprintf(stderr, "objc compat: %s: %s\n", what, name ? name : "(null)");
  abort();
}

long alignedUp(long value, long alignment) { return (value + alignment - 1) / alignment * alignment; }

// The size of instances of the named class: known to the runtime, or among the module's classes
// placed already. -1 while the class is not loaded.
long instanceSizeOf(const char* name, const std::unordered_map<std::string, long>& placed) {
  if (!name) return 0;
  auto known = placed.find(name);
  if (known != placed.end()) return known->second;
  Class loaded = objc_lookUpClass(name);
  return loaded ? static_cast<long>(class_getInstanceSize(loaded)) : -1;
}

// Places a class's own variables after its superclass's, and clears the newer ABI's flag. (The older
// ABI's classes, GCC's own among them, come placed already.)
long placeVariables(ClassRecord* cls, long superclassSize) {
  if (cls->info & kNewAbiFlag) {
    long base = alignedUp(superclassSize, 8);
    if (cls->ivars) {
      for (int i = 0; i < cls->ivars->count; ++i) {
        cls->ivars->ivars[i].offset += static_cast<int>(base);
        if (cls->ivarOffsets) *cls->ivarOffsets[i] = cls->ivars->ivars[i].offset;
      }
    }
    cls->instanceSize = base - cls->instanceSize;
  }
  cls->info &= ~kNewAbiFlag;
  cls->isa->info &= ~kNewAbiFlag;
  return cls->instanceSize;
}

// The module's classes, each after its superclass when both are in it; empty when a superclass is
// neither in the module nor loaded yet.
std::vector<ClassRecord*> placementOrder(Module* module) {
  Symtab* symtab = module->symtab;
  std::vector<ClassRecord*> pending, order;
  for (unsigned i = 0; i < symtab->classCount; ++i) pending.push_back(static_cast<ClassRecord*>(symtab->definitions[i]));
  std::unordered_map<std::string, long> known;  // sizes of no meaning: only which are placed
  while (!pending.empty()) {
    size_t before = pending.size();
    for (size_t i = 0; i < pending.size();) {
      if (instanceSizeOf(pending[i]->superclassName, known) >= 0) {
        known[pending[i]->name] = 0;
        order.push_back(pending[i]);
        pending.erase(pending.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    if (pending.size() == before) return {};
  }
  return order;
}

// Adapts a module whose superclasses are all loaded; answers false (changing nothing) otherwise.
bool adaptModule(Module* module) {
  Symtab* symtab = module->symtab;
  std::vector<ClassRecord*> order = placementOrder(module);
  if (order.empty() && symtab->classCount > 0) return false;
  std::unordered_map<std::string, long> placed;
  for (ClassRecord* cls : order) placed[cls->name] = placeVariables(cls, instanceSizeOf(cls->superclassName, placed));
  // Constant strings are instances of NSConstantString (the stand-in's), not of GCC's NXConstantString.
  auto** statics = static_cast<Statics**>(symtab->definitions[symtab->classCount + symtab->categoryCount]);
  for (; statics && *statics; ++statics) {
    if (strcmp((*statics)->className, "NXConstantString") == 0) (*statics)->className = "NSConstantString";
  }
  module->version = kGccModuleVersion;
  module->size = sizeof(Module);
  return true;
}

using ExecClass = void (*)(Module*);
ExecClass gccExecClass() {
  static ExecClass exec = [] {
    void* runtime = dlopen("libobjc.so.4", RTLD_NOW | RTLD_GLOBAL | RTLD_NOLOAD);
    if (!runtime) runtime = dlopen("libobjc.so.4", RTLD_NOW | RTLD_GLOBAL);
    void* symbol = runtime ? dlsym(runtime, "__objc_exec_class") : nullptr;
    if (!symbol) fail("GCC's Objective-C runtime not found", dlerror());
    return reinterpret_cast<ExecClass>(symbol);
  }();
  return exec;
}

// --- counts ---

struct Counts {
  std::unordered_map<const void*, long> extraRetains;  // every live object, with its retains beyond the first
  std::vector<id> autoreleased;
};
Counts& counts() {
  static Counts* all = new Counts;  // outlives every object freed at exit
  return *all;
}

bool isBlock(id object) {
  void* isa = *reinterpret_cast<void**>(object);
  return isa == _NSConcreteStackBlock || isa == _NSConcreteMallocBlock || isa == _NSConcreteGlobalBlock;
}

template <class Result, class... Arguments>
Result send(id receiver, SEL selector, Arguments... arguments) {
  IMP method = objc_msg_lookup(receiver, selector);
  return reinterpret_cast<Result (*)(id, SEL, Arguments...)>(method)(receiver, selector, arguments...);
}

SEL selector(const char* name) { return sel_registerName(name); }

// Whether cls has a method of its own for the selector (rather than only its superclass's).
IMP ownMethod(Class cls, SEL name) {
  Method method = class_getInstanceMethod(cls, name);
  if (!method) return nullptr;
  Class superclass = class_getSuperclass(cls);
  Method inherited = superclass ? class_getInstanceMethod(superclass, name) : nullptr;
  if (inherited && method_getImplementation(inherited) == method_getImplementation(method)) return nullptr;
  return method_getImplementation(method);
}

void construct(id object, Class cls) {
  if (!cls) return;
  construct(object, class_getSuperclass(cls));
  static SEL name = selector(".cxx_construct");
  if (IMP method = ownMethod(cls, name)) reinterpret_cast<id (*)(id, SEL)>(method)(object, name);
}

void destruct(id object) {
  static SEL name = selector(".cxx_destruct");
  for (Class cls = object_getClass(object); cls; cls = class_getSuperclass(cls)) {
    if (IMP method = ownMethod(cls, name)) reinterpret_cast<void (*)(id, SEL)>(method)(object, name);
  }
}

}  // namespace

// --- the loader and the message send ---

// Modules waiting for a superclass from a module loaded later (the order of the constructors within
// a library is the linker's).
std::vector<Module*>& waitingModules() {
  static auto* waiting = new std::vector<Module*>;
  return *waiting;
}

extern "C" __attribute__((visibility("default"))) void __objc_exec_class(Module* module) {
  if (!adaptModule(module)) {
    waitingModules().push_back(module);
    return;
  }
  gccExecClass()(module);
  for (bool loadedOne = true; loadedOne;) {
    loadedOne = false;
    auto& waiting = waitingModules();
    for (size_t i = 0; i < waiting.size(); ++i) {
      if (adaptModule(waiting[i])) {
        Module* ready = waiting[i];
        waiting.erase(waiting.begin() + static_cast<long>(i));
        gccExecClass()(ready);
        loadedOne = true;
        break;
      }
    }
  }
}

extern "C" __attribute__((visibility("default"))) Class object_getClass(id object) {
  return object ? *reinterpret_cast<Class*>(object) : nullptr;
}

// A message to nil answers zero in every result register, as the phone's runtime does.
asm(R"(
  # The registers that carry a call's arguments (and %al, the count of vector ones), kept across the
  # lookup of the method.
  .macro save_arguments
  push %rax
  push %rdi
  push %rsi
  push %rdx
  push %rcx
  push %r8
  push %r9
  sub $128, %rsp
  movdqu %xmm0, 0(%rsp)
  movdqu %xmm1, 16(%rsp)
  movdqu %xmm2, 32(%rsp)
  movdqu %xmm3, 48(%rsp)
  movdqu %xmm4, 64(%rsp)
  movdqu %xmm5, 80(%rsp)
  movdqu %xmm6, 96(%rsp)
  movdqu %xmm7, 112(%rsp)
  .endm
  .macro restore_arguments
  movdqu 0(%rsp), %xmm0
  movdqu 16(%rsp), %xmm1
  movdqu 32(%rsp), %xmm2
  movdqu 48(%rsp), %xmm3
  movdqu 64(%rsp), %xmm4
  movdqu 80(%rsp), %xmm5
  movdqu 96(%rsp), %xmm6
  movdqu 112(%rsp), %xmm7
  add $128, %rsp
  pop %r9
  pop %r8
  pop %rcx
  pop %rdx
  pop %rsi
  pop %rdi
  pop %rax
  .endm
  .text
  .globl objc_msgSend
  .type objc_msgSend, @function
objc_msgSend:
  test %rdi, %rdi
  jz 1f
  save_arguments
  call objc_msg_lookup@PLT
  mov %rax, %r11
  restore_arguments
  jmp *%r11
1:
  xor %eax, %eax
  xor %edx, %edx
  pxor %xmm0, %xmm0
  pxor %xmm1, %xmm1
  ret
  .size objc_msgSend, .-objc_msgSend

  .globl objc_msgSend_stret
  .type objc_msgSend_stret, @function
objc_msgSend_stret:
  test %rsi, %rsi
  jz 2f
  save_arguments
  mov %rsi, %rdi
  mov %rdx, %rsi
  call objc_msg_lookup@PLT
  mov %rax, %r11
  restore_arguments
  jmp *%r11
2:
  mov %rdi, %rax
  ret
  .size objc_msgSend_stret, .-objc_msgSend_stret
)");

// A message to super: the newer ABI asks for a slot holding the method; one slot serves, as every
// caller reads it at once (all of this runs on one thread).
struct Slot {
  Class owner;
  Class cachedFor;
  const char* types;
  int version;
  IMP method;
};

extern "C" __attribute__((visibility("default"))) Slot* objc_slot_lookup_super(struct objc_super* super, SEL name) {
  static Slot slot;
  slot.method = objc_msg_lookup_super(super, name);
  return &slot;
}

// --- ARC's entry points ---

extern "C" {

__attribute__((visibility("default"))) id objc_retain(id object) {
  if (!object) return nil;
  if (isBlock(object)) return static_cast<id>(_Block_copy(object));
  return send<id>(object, selector("retain"));
}

__attribute__((visibility("default"))) void objc_release(id object) {
  if (!object) return;
  if (isBlock(object)) {
    _Block_release(object);
    return;
  }
  send<void>(object, selector("release"));
}

__attribute__((visibility("default"))) id objc_autorelease(id object) {
  if (object) counts().autoreleased.push_back(object);
  return object;
}

__attribute__((visibility("default"))) id objc_autoreleaseReturnValue(id object) { return objc_autorelease(object); }
__attribute__((visibility("default"))) id objc_retainAutoreleasedReturnValue(id object) { return objc_retain(object); }
__attribute__((visibility("default"))) id objc_retainAutorelease(id object) { return objc_autorelease(objc_retain(object)); }
__attribute__((visibility("default"))) id objc_retainAutoreleaseReturnValue(id object) {
  return objc_autorelease(objc_retain(object));
}
__attribute__((visibility("default"))) id objc_retainBlock(id block) { return block ? static_cast<id>(_Block_copy(block)) : nil; }

__attribute__((visibility("default"))) void objc_storeStrong(id* location, id value) {
  id previous = *location;
  if (previous == value) return;
  *location = objc_retain(value);
  objc_release(previous);
}

__attribute__((visibility("default"))) void* objc_autoreleasePoolPush(void) {
  return reinterpret_cast<void*>(counts().autoreleased.size());
}

__attribute__((visibility("default"))) void objc_autoreleasePoolPop(void* mark) {
  auto& pool = counts().autoreleased;
  size_t keep = reinterpret_cast<size_t>(mark);
  while (pool.size() > keep) {
    id object = pool.back();
    pool.pop_back();
    objc_release(object);
  }
}

// --- the hooking platform and CoreFoundation's counting ---

__attribute__((visibility("default"))) void MSHookMessageEx(Class cls, SEL name, IMP replacement, IMP* previous) {
  // GCC's runtime writes a method replaced before the class has its dispatch table into the table
  // that every class without one shares: have it made first (a lookup of the method makes it).
  class_getMethodImplementation(cls, name);
  Method method = class_getInstanceMethod(cls, name);
  if (!method) fail("no method to hook", sel_getName(name));
  *previous = method_getImplementation(method);
  class_replaceMethod(cls, name, replacement, method_getTypeEncoding(method));
}

__attribute__((visibility("default"))) const void* CFRetain(const void* object) {
  return objc_retain(static_cast<id>(const_cast<void*>(object)));
}

__attribute__((visibility("default"))) void CFRelease(const void* object) {
  objc_release(static_cast<id>(const_cast<void*>(object)));
}

}  // extern "C"

// --- the root class ---

@implementation NSObject

+ (id)alloc {
  size_t size = class_getInstanceSize(self);
  id object = static_cast<id>(calloc(1, size));
  if (!object) abort();
  *reinterpret_cast<Class*>(object) = self;
  counts().extraRetains[object] = 0;
  construct(object, self);
  return object;
}
+ (id)new {
  return [[self alloc] init];
}
+ (Class)class {
  return self;
}
+ (Class)superclass {
  return class_getSuperclass(self);
}
+ (id)retain {
  return self;
}
+ (void)release {
}
+ (id)autorelease {
  return self;
}
+ (BOOL)isKindOfClass:(Class)cls {
  (void)cls;
  return NO;
}
+ (id)description {
  return [[[NSString alloc] initWithUTF8String:class_getName(self)] autorelease];
}
- (id)init {
  return self;
}
- (Class)class {
  return object_getClass(self);
}
- (id)retain {
  auto found = counts().extraRetains.find(self);
  if (found != counts().extraRetains.end()) ++found->second;
  return self;
}
- (void)release {
  auto found = counts().extraRetains.find(self);
  if (found == counts().extraRetains.end()) return;  // made by the compiler: lives as long as the program
  if (found->second > 0) {
    --found->second;
    return;
  }
  [self dealloc];
}
- (id)autorelease {
  return objc_autorelease(self);
}
- (void)dealloc {
  destruct(self);
  counts().extraRetains.erase(self);
  free(self);
}
- (BOOL)isKindOfClass:(Class)cls {
  for (Class each = object_getClass(self); each; each = class_getSuperclass(each)) {
    if (each == cls) return YES;
  }
  return NO;
}
- (BOOL)respondsToSelector:(SEL)name {
  return class_getInstanceMethod(object_getClass(self), name) != nullptr;
}
- (id)description {
  char text[128];
  snprintf(text, sizeof text, "<%s: %p>", class_getName(object_getClass(self)), static_cast<void*>(self));
  return [[[NSString alloc] initWithUTF8String:text] autorelease];
}

@end

namespace objc_compat {

std::map<std::string, int> liveObjects() {
  std::map<std::string, int> live;
  for (const auto& [object, retains] : counts().extraRetains) {
    (void)retains;
    ++live[class_getName(object_getClass(static_cast<id>(const_cast<void*>(object))))];
  }
  return live;
}

void drainAutoreleased() { objc_autoreleasePoolPop(nullptr); }

std::vector<std::string> waitingModuleNames() {
  std::vector<std::string> names;
  for (Module* module : waitingModules()) names.push_back(module->name ? module->name : "(unnamed)");
  return names;
}

}  // namespace objc_compat
