// Writes the 10 x 20 problem sets (problem_sets.h) as files for the
// command-line bench: FOLDER/SET/k.txt in the load format (exact) and
// FOLDER/SET/k.lp in CPLEX LP (the nearest doubles, exact for the data that
// doubles hold), and prints each set's name.
//   write_problem_sets FOLDER
#include <filesystem>
#include <iostream>

#include "problem_sets.h"
#include "problem_writer/save.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: write_problem_sets FOLDER\n";
    return 2;
  }
  using namespace problem_sets;
  for (const Shape shape : {Shape::Dense, Shape::Mixed, Shape::Sparse}) {
    for (const Data data : {Data::Integer, Data::Decimal, Data::Digits15, Data::Binary15}) {
      const std::string name = setName(10, shape, data);
      const std::filesystem::path folder = std::filesystem::path(argv[1]) / name;
      std::filesystem::create_directories(folder);
      const auto set = problemSet(10, shape, data);
      for (std::size_t k = 0; k < set.size(); ++k) {
        problem_writer::saveProblem(folder / (std::to_string(k) + ".txt"), set[k]);
        problem_writer::saveProblem(folder / (std::to_string(k) + ".lp"), set[k]);
      }
      std::cout << name << '\n';
    }
  }
}
