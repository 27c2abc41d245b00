/*
 * Stores scored positions as fixed-size records and reads them back, splitting each word into
 * bytes by shifts so that the file does not depend on the machine's byte order.
 */
#include "training/training_data.h"

#include <fstream>

namespace tavolen::training {

namespace {

void PutWord(std::uint64_t word, char* bytes) {
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<char>(word >> (8 * i) & 0xff);
}

std::uint64_t GetWord(const char* bytes) {
  std::uint64_t word = 0;
  for (int i = 0; i < 8; ++i) word |= std::uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return word;
}

}  // namespace

int WritePositions(const std::string& path, const std::vector<LabelledPosition>& positions) {
  std::ofstream file(path, std::ios::binary | std::ios::app);
  for (const LabelledPosition& labelled : positions) {
    char record[kRecordBytes];
    PutWord(labelled.position.mover, record);
    PutWord(labelled.position.opponent, record + 8);
    record[16] = static_cast<char>(static_cast<signed char>(labelled.score));
    file.write(record, kRecordBytes);
  }
  return file ? 1 : 0;
}

int ReadPositions(const std::string& path, std::vector<LabelledPosition>* positions) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return 0;
  char record[kRecordBytes];
  while (file.read(record, kRecordBytes)) {
    const engine::Position position{GetWord(record), GetWord(record + 8)};
    // The cast restores negative scores even where plain char is unsigned: byte 246 reads as -10.
    positions->push_back(LabelledPosition{position, static_cast<signed char>(record[16])});
  }
  // Leftover bytes mean the file ends inside a record: 40 bytes yield two positions, then 6 stray
  // bytes and a result of 0. The positions already read stay in *positions.
  return file.gcount() == 0 ? 1 : 0;
}

}  // namespace tavolen::training
