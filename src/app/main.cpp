// brenvale: the logo studio's entry point.
#include <cstdio>

int main() {
  std::puts("brenvale");
  return 0;
}
