// The printer: one job per print on the spooler found on PATH.
#include "platform/printer.hpp"
#include "tests/support/scratch_dir.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {
// PATH holds only the scratch directory while a test runs (the fake spoolers name the
// programs they run in full).
class Printer : public ::testing::Test {
protected:
    void SetUp() override {
        const char* path = std::getenv("PATH");
        m_path = path != nullptr ? path : "";
        setenv("PATH", dir.path().c_str(), 1);
    }
    void TearDown() override { setenv("PATH", m_path.c_str(), 1); }

    void spooler(const char* name, const std::string& script) {
        write_file(name, "#!/bin/sh\n" + script);
        chmod(name, 0755);
    }

    ScratchDir dir;
    std::string m_path;
};

bool never() {
    return false;
}

bool always() {
    return true;
}
} // namespace

TEST_F(Printer, WithoutASpoolerNothingStarts) {
    PrintJob job;
    EXPECT_EQ(job.prepare(), -1);
    write_file("lpr", "not a program"); // not executable: not a spooler either
    EXPECT_EQ(job.prepare(), -1);
}

TEST_F(Printer, TheTextGoesToTheSpoolersInput) {
    spooler("lp", "/bin/cat > " + dir.path() + "/got\n");
    PrintJob job;
    ASSERT_EQ(job.prepare(), 0);
    EXPECT_TRUE(job.write("one\r\n", 5, never));
    EXPECT_TRUE(job.write("two\r\n", 5, never));
    EXPECT_EQ(job.finish(never), 0);
    EXPECT_EQ(read_file("got"), "one\r\ntwo\r\n");
}

TEST_F(Printer, NoLinesNoJob) {
    spooler("lpr", "/usr/bin/touch " + dir.path() + "/started\n");
    PrintJob job;
    ASSERT_EQ(job.prepare(), 0);
    EXPECT_EQ(job.finish(never), 0);
    EXPECT_FALSE(file_present("started"));
}

TEST_F(Printer, FailuresOfTheSpooler) {
    {
        spooler("lpr", "/bin/cat > /dev/null\nexit 1\n");
        PrintJob job;
        ASSERT_EQ(job.prepare(), 0);
        EXPECT_TRUE(job.write("x\r\n", 3, never));
        EXPECT_EQ(job.finish(never), -1);
    }
    {
        // One that does not read: the writes fail once it has gone, they do not block.
        spooler("lpr", "exec 0<&-\nexit 0\n");
        PrintJob job;
        ASSERT_EQ(job.prepare(), 0);
        std::string line(1000, 'x');
        bool ok = true;
        for (int i = 0; i < 1000 && ok; ++i)
            ok = job.write(line.data(), line.size(), never);
        EXPECT_FALSE(ok);
        EXPECT_EQ(job.finish(never), -1);
    }
    {
        // One that never ends: the break ends it.
        spooler("lpr", "/bin/cat > /dev/null\n/bin/sleep 30\n");
        PrintJob job;
        ASSERT_EQ(job.prepare(), 0);
        EXPECT_TRUE(job.write("x\r\n", 3, never));
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(job.finish(always), -1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    }
}

TEST_F(Printer, ASpoolerThatIgnoresSigtermAndNeverReadsIsKilled) {
    // The break while the writes wait, the end of the job and the program's end each leave
    // no spooler behind, however the spooler takes SIGTERM.
    enum class End { BREAK, CANCEL, PROGRAM_END };
    for (End end : {End::BREAK, End::CANCEL, End::PROGRAM_END}) {
        spooler("lpr",
                "echo $$ > " + dir.path() + "/pid\ntrap '' TERM HUP INT\nexec /bin/sleep 60\n");
        std::remove((dir.path() + "/pid").c_str());
        auto start = std::chrono::steady_clock::now();
        {
            PrintJob job;
            ASSERT_EQ(job.prepare(), 0);
            std::string line(4096, 'x');
            EXPECT_TRUE(job.write(line.data(), line.size(), never));
            while (read_file("pid").empty())
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (end == End::BREAK) {
                bool ok = true;
                for (int i = 0; i < 1000 && ok; ++i)
                    ok = job.write(line.data(), line.size(), always);
                EXPECT_FALSE(ok); // the pipe filled, and the break was asked for
            }
            if (end == End::PROGRAM_END)
                end_print_job();
        }
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
        pid_t pid = std::stoi(read_file("pid"));
        EXPECT_NE(::kill(pid, 0), 0) << "the spooler still runs";
        ::kill(pid, SIGKILL);
    }
}
