// Writes g2p_zhuyin of each line of standard input, one line each.
#include <iostream>
#include <string>

#include "murmelo/g2p/mandarin.h"

int main() {
  std::string line;
  while (std::getline(std::cin, line)) std::cout << scrivly::murmelo::g2p_zhuyin(line) << '\n';
  return 0;
}
