// Restores the packing pushed by falignpush.h; deliberately without an include guard.
#pragma pack(pop)
