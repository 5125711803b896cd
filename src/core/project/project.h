#pragma once

#include "core/project/boardplacement.h"
#include "core/project/projectkinds.h"

#include <QObject>
#include <QStringList>
#include <QVector>

#include <array>

class UserPrompt;

// One board row of the project's rack or CAN grid.
struct BoardRow
{
    QString boardName; // a board type of the library (exact, case-sensitive)
    QString fileName;  // the board's signal table file; may be empty
    QString address;   // hexadecimal text as typed, for example "300"; may be empty

    bool operator==(const BoardRow &other) const
    {
        return boardName == other.boardName && fileName == other.fileName && address == other.address;
    }
};

// One group of feedback sensors; count 0 means the group is not used. A
// file may hold a kind that no SensorKind names: it is kept as read.
struct SensorGroup
{
    SensorKind kind = SensorKind::None;
    int count = 0;

    bool operator==(const SensorGroup &other) const { return kind == other.kind && count == other.count; }
};

using SensorGroups = std::array<SensorGroup, 3>;

// The machine project: the boards of one machine's controller in the rack
// and on the CAN bus, the machine name, the kind of project, the operator
// panel kind and the feedback sensor groups. The exports walk its boards
// through boardWalk().
class Project : public QObject
{
    Q_OBJECT

public:
    // Fixed to int: a kind read from elsewhere is kept as it is, even one no
    // name stands for.
    enum Kind : int { NoKind = 0, RackOnly = 1, CanOnly = 2, RackAndCan = 3 };
    enum Location { RackLocation = BoardPlacement::kRackCode, CanLocation = BoardPlacement::kCanCode };
    enum Grid { RackGrid = 0, CanGrid = 1 };

    // The largest base address a driver entry can carry: the driver and bit
    // table stores it as a signed 32-bit decimal.
    static constexpr int kMaxAddress = 0x7FFFFFFF;
    static constexpr const char *kNoNameFile = "NONAMEPRJ.prk";
    // Limits no real machine reaches; a file announcing more is refused
    // rather than believed (and allocated for).
    static constexpr int kMaxBoardRows = 999;
    static constexpr int kMaxSensorsPerGroup = 999;

    // projectKind 0, projectFile "NONAMEPRJ.prk", one empty row per grid.
    explicit Project(QObject *parent = nullptr);

    // Switches the kind; the same kind changes nothing at all.
    void setProjectKind(Kind kind);
    // Starts an empty project (both grids one empty row, "NONAMEPRJ.prk").
    void newProject(Kind kind, const SensorGroups &sensors, PanelKind panelKind);

    Kind projectKind() const { return m_projectKind; }
    // Whether the CAN grid belongs to a project of kind: kind 3 only; kinds
    // 1 and 2 keep all their boards in the first grid, and their files hold
    // no second table.
    static bool kindHasCanGrid(Kind kind) { return kind == RackAndCan; }
    bool hasCanGrid() const { return kindHasCanGrid(m_projectKind); }
    // The grids whose rows belong to the project, in the order the exports
    // walk them: the rack grid, then the CAN grid when it has one. The CAN
    // grid of another kind may still hold rows (the window keeps them when
    // the kind changes), but they are not the project's.
    QVector<Grid> grids() const;

    QString projectFile() const { return m_projectFile; }
    void setProjectFile(const QString &file);
    QString machineName() const { return m_machineName; }
    void setMachineName(const QString &name) { m_machineName = name; }
    PanelKind panelKind() const { return m_panelKind; }
    void setPanelKind(PanelKind kind) { m_panelKind = kind; }
    const SensorGroups &sensors() const { return m_sensors; }
    void setSensors(const SensorGroups &sensors) { m_sensors = sensors; }

    // The board rows of a grid; a grid always has at least one row.
    const QVector<BoardRow> &rows(Grid grid) const { return m_rows[grid]; }
    // Replaces a grid's rows (an empty list becomes one empty row) and
    // emits rowsChanged.
    void setRows(Grid grid, const QVector<BoardRow> &rows);
    // Replaces one existing row and emits rowChanged; an index outside the
    // grid changes nothing.
    void setRow(Grid grid, int index, const BoardRow &row);

    // The boards that the exports walk, in their order: the rack rows top to
    // bottom, then (kind 3) the CAN rows. Kind 3 places each board by the
    // grid it comes from; the other kinds place every board where the kind
    // put them (see locationCode). A row without a file name ends the walk
    // with "Нет имени файла для платы " + board name, shown through prompt
    // (may be nullptr), and the walk is empty then. Rows edited later are
    // not in a walk already taken.
    BoardWalk boardWalk(UserPrompt *prompt) const;
    // Where kinds 1 and 2 put every board: 1 "STOJK" or 7 "CAN", set when
    // the kind is set; other kinds leave it as it was.
    int locationCode() const { return m_locationCode; }
    QString locationName() const { return m_locationName; }

    // Gives the first row (rack grid first, CAN grid only for kind 3) whose
    // board name and file name equal the given ones the new file name.
    void relinkBoardFile(const QString &boardName, const QString &oldFile, const QString &newFile);

    // "file=board" for every row with a file name: the documents that
    // saving the project saves first.
    QStringList documentKeys() const;

    // What a board row's address may hold: hexadecimal digits (either
    // case), at most kAddressDigits of them, the weights by which the
    // address is read (1, 16, 256, 4096); empty text is no address.
    static constexpr int kAddressDigits = 4;
    // Why text is no board row address ("XYZ", "12345"), or empty text
    // when it is one.
    static QString addressProblem(const QString &text);

    // Reads a hexadecimal address typed in a grid: digits 0-9 and A-F
    // (upper case only), any number of them; empty text is 0. Shows
    // "неправильный формат адреса" through prompt (may be nullptr) and
    // returns -1 for any other character or for a value above kMaxAddress.
    static int parseHexAddress(const QString &text, UserPrompt *prompt);

    // Replaces everything that a project file holds (used after a complete
    // read): machine name, kind (through setProjectKind), the rack rows, the
    // CAN rows only when other has a CAN grid (a file of kind 1 or 2 has
    // none, so the CAN grid keeps its rows), the sensors and the project
    // file. The panel kind stays; the location changes only as
    // setProjectKind changes it.
    void adoptFileContent(const Project &other);

signals:
    void kindChanged(Project::Kind kind);
    // The rows of a grid were replaced as a whole (new project, load, setRows).
    void rowsChanged(Project::Grid grid);
    // One row changed in place (setRow, relinkBoardFile).
    void rowChanged(Project::Grid grid, int index);
    void projectFileChanged(const QString &file);
    void projectReplaced();

private:
    Kind m_projectKind = NoKind;
    QString m_projectFile;
    QString m_machineName;
    int m_locationCode = RackLocation;
    QString m_locationName;
    PanelKind m_panelKind = PanelKind::None;
    SensorGroups m_sensors{};
    std::array<QVector<BoardRow>, 2> m_rows;
};
