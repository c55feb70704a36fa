// The calculix export run through the real solver: a cantilever deck that
// includes the whole export of the sample library unchanged, in each
// consistent unit set, against beam theory.

#include "ToolRunner.h"
#include "ToolTestFolder.h"

#include <gtest/gtest.h>


#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace
{
// The path is built from a source directory fixed at compile time, so the test finds the example
// file whatever folder it is started from.
const std::filesystem::path SAMPLE_CSV =
    std::filesystem::path(VORLIN_SOURCE_DIR) / "examples" / "sample-materials.csv";

// S355 of the sample library, in SI.
constexpr double STEEL_MODULUS = 210.0e9;
constexpr double STEEL_DENSITY = 7850.0;

// Exact by definition, as are the two constants below up to their printed digits, so the unit
// factors built from them add no error that matters beside the one percent the test allows.
constexpr double METRES_PER_INCH = 0.0254;
constexpr double NEWTONS_PER_POUND_FORCE = 4.4482216152605;
constexpr double STANDARD_GRAVITY = 9.80665;

// A unit set as the test sees it: the beam's size and gravity in its
// length unit, and the factors from SI for modulus and density.
struct CUnitCase
{
    const char* pszUnits;
    double dLength;     // beam length; the square section is a twentieth of it
    double dGravity;
    double dModulusPerPascal;
    double dDensityPerKgM3;
};

// A factor turns an SI value into the set's own unit. In N-mm-t, 210e9 Pa becomes 210000 N/mm^2
// and 7850 kg/m^3 becomes 7.85e-9 t/mm^3. For lbf-in-s, density is read as N s^2/m^4, hence the
// fourth power of the inch: 7850 becomes about 7.35e-4 lbf s^2/in^4.
const CUnitCase UNIT_CASES[] = {
    {"SI", 1.0, STANDARD_GRAVITY, 1.0, 1.0},
    {"N-mm-t", 1000.0, STANDARD_GRAVITY * 1000.0, 1.0e-6, 1.0e-12},
    {"lbf-in-s", 40.0, STANDARD_GRAVITY / METRES_PER_INCH,
     METRES_PER_INCH * METRES_PER_INCH / NEWTONS_PER_POUND_FORCE,
     std::pow(METRES_PER_INCH, 4) / NEWTONS_PER_POUND_FORCE},
};

// A file that can't be opened gives an empty string, which the parsers below turn into NaN.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A cantilever of 20-node bricks along x, clamped at x = 0, its tip node
// on the beam's axis in the set TIP.
class CCantileverMesh
{
public:
    CCantileverMesh(double dLength, double dSide) : m_dLength(dLength), m_dSide(dSide) {}

    // Nodes lie on a grid of half element steps, so an element spans two steps along an axis and
    // its mid-side nodes get whole indices.
    std::string Text() const
    {
        std::ostringstream deck;
        // Seventeen significant digits carry a double through text without loss.
        deck.precision(17);
        deck << "*NODE, NSET=NALL\n";
        // At most one odd index keeps corners and mid-edge points: (1,0,0) is written, while the
        // face centre (1,1,0) and the body centre (1,1,1) are skipped, because a 20-node brick has
        // no such nodes.
        for (int k = 0; k <= 2 * NZ; ++k)
            for (int j = 0; j <= 2 * NY; ++j)
                for (int i = 0; i <= 2 * NX; ++i)
                    if ((i % 2) + (j % 2) + (k % 2) <= 1)
                        deck << Node(i, j, k) << ", " << m_dLength * i / (2 * NX) << ", "
                             << m_dSide * j / (2 * NY) << ", " << m_dSide * k / (2 * NZ) << '\n';
        deck << "*ELEMENT, TYPE=C3D20R, ELSET=EALL\n";
        int nElement = 0;
        for (int ez = 0; ez < NZ; ++ez)
            for (int ey = 0; ey < NY; ++ey)
                for (int ex = 0; ex < NX; ++ex)
                    deck << Element(++nElement, 2 * ex, 2 * ey, 2 * ez);
        // With i = 0 the filter above reduces to j and k. It has to match, or the set would name
        // nodes that were never written; here it leaves 21 of the 25 grid points.
        deck << "*NSET, NSET=FIXED\n";
        for (int k = 0; k <= 2 * NZ; ++k)
            for (int j = 0; j <= 2 * NY; ++j)
                if ((j % 2) + (k % 2) <= 1)
                    deck << Node(0, j, k) << ",\n";
        deck << "*NSET, NSET=TIP\n" << Node(2 * NX, NY, NZ) << "\n";
        return deck.str();
    }

private:
    // NY and NZ are element counts and must not both be odd: the tip node sits at j = NY, k = NZ,
    // which would then be a face centre without a node.
    static constexpr int NX = 20;
    static constexpr int NY = 2;
    static constexpr int NZ = 2;

    // Numbers start at 1 and run along x first, then y, then z, with gaps where points are
    // skipped. Node(0, 1, 0) is 42 and the tip, Node(40, 2, 2), is 533.
    static int Node(int i, int j, int k) { return 1 + i + (2 * NX + 1) * (j + (2 * NY + 1) * k); }

    // Corners counter-clockwise below, then above; then the mid-side nodes
    // of the lower, the upper and the upright edges.
    static std::string Element(int nElement, int i, int j, int k)
    {
        // Offsets are in half steps, so a 1 marks the middle of an edge. The order is the
        // connectivity the solver expects; changing it would twist the bricks.
        static const int OFFSETS[20][3] = {
            {0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 2}, {2, 2, 2},
            {0, 2, 2}, {1, 0, 0}, {2, 1, 0}, {1, 2, 0}, {0, 1, 0}, {1, 0, 2}, {2, 1, 2},
            {1, 2, 2}, {0, 1, 2}, {0, 0, 1}, {2, 0, 1}, {2, 2, 1}, {0, 2, 1}};
        std::string line = std::to_string(nElement);
        // The element number counts as an entry too: it and the nodes for n = 0 to 14 fill the
        // first line, and the trailing comma continues the list with the last five.
        for (int n = 0; n < 20; ++n)
        {
            // At most 16 entries a line.
            line += n == 15 ? ",\n" : ", ";
            line += std::to_string(Node(i + OFFSETS[n][0], j + OFFSETS[n][1], k + OFFSETS[n][2]));
        }
        return line + "\n";
    }

    double m_dLength;
    double m_dSide;
};

class CalculixDeckTest : public ToolTestFolder
{
protected:
    // The sample library and a material without any value.
    std::string SampleLibrary()
    {
        const std::string strLibrary = (m_folder / "sample").string();
        EXPECT_EQ(Run({"new", strLibrary}).nExit, 0);
        EXPECT_EQ(Run({"import", strLibrary, SAMPLE_CSV.string()}).nExit, 0);
        const std::filesystem::path unset = m_folder / "unset.csv";
        // The temporary stream is destroyed at the end of the statement, so the file is flushed
        // and closed before the import reads it.
        std::ofstream(unset) << "path,type,description,elastic_modulus,thermal_expansion,"
                                "poisson_ratio,tensile_yield,compressive_yield,tensile_ultimate,"
                                "compressive_ultimate,mass_density\n"
                                "~\\Material Category\\Unknown\\,Unset,nothing known,0,0,0,0,0,0,0,0\n";
        const CToolRun import = Run({"import", strLibrary, unset.string()});
        EXPECT_EQ(import.nExit, 0) << import.strErr;
        return strLibrary;
    }

    // Runs the solver on a deck in the test's folder; its .dat output.
    std::string RunSolver(const std::string& strJob, const std::string& strDeck) const
    {
        std::ofstream(m_folder / (strJob + ".inp")) << strDeck;
        // The solver runs inside the folder because the deck includes materials.inp by a relative
        // name. The job name goes into the command unquoted, so it must be a plain word.
        const std::string strCommand = "cd " + QuotedArgument(m_folder.string()) +
                                       " && OMP_NUM_THREADS=1 ccx -i " + strJob + " >" +
                                       strJob + ".log 2>&1";
        const int nStatus = std::system(strCommand.c_str());
        const std::string strLog = ReadText(m_folder / (strJob + ".log"));
        EXPECT_EQ(nStatus, 0) << strLog;
        // The log is searched as well as the exit status, so an error the solver merely prints
        // also fails the test.
        EXPECT_EQ(strLog.find("ERROR"), std::string::npos) << strLog;
        return ReadText(m_folder / (strJob + ".dat"));
    }
};

// Bends the beam under its own weight towards -z in a static step, then asks for two
// eigenfrequencies in a second step. The section is named S355, so the included export must define
// a material of exactly that name.
std::string Deck(const CUnitCase& units)
{
    const double dSide = units.dLength / 20.0;
    return CCantileverMesh(units.dLength, dSide).Text() +
           "*INCLUDE, INPUT=materials.inp\n"
           "*SOLID SECTION, ELSET=EALL, MATERIAL=S355\n"
           "*BOUNDARY\nFIXED, 1, 3\n"
           "*STEP\n*STATIC\n*DLOAD\nEALL, GRAV, " + std::to_string(units.dGravity) +
           ", 0., 0., -1.\n*NODE PRINT, NSET=TIP\nU\n*END STEP\n"
           "*STEP\n*FREQUENCY\n2\n*END STEP\n";
}

// The tip's z displacement from the printed displacements of set TIP.
double TipDeflection(const std::string& strDat)
{
    // Skips the heading and the blank line, then the node number; the three groups are vx, vy and
    // vz. Without a match the result is NaN, which fails the tolerance check later.
    static const std::regex ROW(R"(displacements \(vx,vy,vz\) for set TIP[^\n]*\n\s*\n\s*\d+\s+(\S+)\s+(\S+)\s+(\S+))");
    std::smatch match;
    if (!std::regex_search(strDat, match, ROW))
        return std::nan("");
    return std::stod(match[3].str());
}

// The first eigenfrequency in cycles per time.
double FirstFrequency(const std::string& strDat)
{
    // The lazy gap stops at the first row numbered 1 after the heading. The groups are the
    // eigenvalue, radians per time and cycles per time.
    static const std::regex ROW(R"(E I G E N V A L U E   O U T P U T[\s\S]*?\n\s+1\s+(\S+)\s+(\S+)\s+(\S+))");
    std::smatch match;
    if (!std::regex_search(strDat, match, ROW))
        return std::nan("");
    return std::stod(match[3].str());
}

TEST_F(CalculixDeckTest, TheSolverTakesTheWholeExportAndMatchesBeamTheory)
{
    const std::string strLibrary = SampleLibrary();
    for (const CUnitCase& units : UNIT_CASES)
    {
        SCOPED_TRACE(units.pszUnits);
        // The export overwrites the same file in each round, under the name the deck includes.
        const CToolRun run = Run({"export", strLibrary, "--format", "calculix", "--units",
                                  units.pszUnits, "--output", (m_folder / "materials.inp").string()});
        ASSERT_EQ(run.nExit, 0) << run.strErr;
        EXPECT_NE(run.strErr.find("Unset) has no modulus of elasticity"), std::string::npos)
            << run.strErr;
        const std::string strDat = RunSolver("cantilever", Deck(units));

        const double dModulus = STEEL_MODULUS * units.dModulusPerPascal;
        const double dDensity = STEEL_DENSITY * units.dDensityPerKgM3;
        const double dLength = units.dLength;
        const double dSide = dLength / 20.0;
        const double dArea = dSide * dSide;
        const double dInertia = dSide * dSide * dSide * dSide / 12.0;
        // Weight per unit length, the uniform load of the formula below. In SI this is 7850 *
        // 9.80665 * 0.0025, about 192.5 N/m, which gives a tip deflection of about 0.00022 m and a
        // first frequency near 41.8 Hz.
        const double dLoad = dDensity * units.dGravity * dArea;
        const double dTheoryDeflection = dLoad * std::pow(dLength, 4) / (8.0 * dModulus * dInertia);
        const double dRoot = 1.8751040687119611;  // first root of cos x cosh x = -1
        const double dTheoryFrequency = dRoot * dRoot / (2.0 * std::numbers::pi) *
                                        std::sqrt(dModulus * dInertia /
                                                  (dDensity * dArea * std::pow(dLength, 4)));

        // Gravity pulls towards -z, so the sign is turned to compare with the positive theoretical
        // value.
        const double dDeflection = -TipDeflection(strDat);
        const double dFrequency = FirstFrequency(strDat);
        // Comparing the ratio with 1 makes the tolerance one percent in all the unit sets,
        // whatever the size of the numbers.
        EXPECT_NEAR(dDeflection / dTheoryDeflection, 1.0, 0.01)
            << dDeflection << " against " << dTheoryDeflection;
        EXPECT_NEAR(dFrequency / dTheoryFrequency, 1.0, 0.01)
            << dFrequency << " against " << dTheoryFrequency;
        std::cout << "[ " << units.pszUnits << " ] tip deflection " << dDeflection << " (theory "
                  << dTheoryDeflection << "), first frequency " << dFrequency << " (theory "
                  << dTheoryFrequency << ")\n";
    }
}
}  // namespace
